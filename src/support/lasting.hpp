// Storage for a module's state that lasts until the process ends: built
// before main, never destroyed. Whatever runs at exit (the destructor of a
// static, an exit handler, a harness torn down late) still finds the state
// whole and can reset it, and no graphics object the state still holds is
// released after the layer it came from has gone.
//
//     struct module_state { int16_t turn_steps{}; ... };
//     extern support::lasting<module_state> state;
//     constinit inline int16_t& turn_steps = state.value.turn_steps;
#pragma once

namespace support {

template <typename T>
union lasting {
    constexpr lasting() : value() {}
    ~lasting() {}
    lasting(const lasting&) = delete;
    lasting& operator=(const lasting&) = delete;

    T value;
};

}  // namespace support
