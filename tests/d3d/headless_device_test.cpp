// The recording device: its log, its failure injection, its buffers and
// textures, and the lifetime of what it hands out.
#include "d3d/headless/headless_device.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "d3d/d3dx8_math.hpp"
#include "d3d/backend.hpp"
#include "d3d/support.hpp"
#include "support/error.hpp"

namespace {

using namespace d3d;
using headless::recorder;
using test_support::error_of;
using testing::ElementsAre;

// The values are positional, so their order must stay that of the struct's fields. Window 7 with
// D16 is logged as {1024, 768, 23, 1, 0, 2, 7, 0, 1, 80, 0, 0, 2147483648}. The 1 ahead of the
// depth format stays set even when the format passed is 0; a device made from that has no depth
// buffer.
D3DPRESENT_PARAMETERS game_params(uint32_t window, uint32_t depth_format) {
    return {1024,
            768,
            D3DFMT_R5G6B5,
            1,
            D3DMULTISAMPLE_NONE,
            D3DSWAPEFFECT_FLIP,
            window,
            0,
            1,
            depth_format,
            0,
            0,
            D3DPRESENT_INTERVAL_IMMEDIATE};
}

// Gives each test a recorder of its own, installed as the backend that create_dx_root and
// create_d3dx then go through. Tests drive the interfaces as the game would and read the outcome
// from rec: its log, its live counts and the state of its devices.
class headless_device : public testing::Test {
protected:
    // A fresh recorder starts its ids again, which is why tests can expect names such as vb1 and
    // dev1. The cover step ties it to host, where a full-screen device leaves an entry in
    // host.covers.
    void SetUp() override { rec = headless::install(host.cover_step()); }
    // Runs before the fixture's members are destroyed, so rec and the objects below are still held
    // when the backend is taken out.
    void TearDown() override { install_backend(nullptr); }

    // The game's set-up up to a device, with the log cleared afterwards.
    std::shared_ptr<IDirect3DDevice8> make_device(uint32_t depth = D3DFMT_D16) {
        // The root, the d3d8 object and the d3dx object stay in the fixture, but the device is
        // handed to the test, which can then decide when its last reference goes.
        root = create_dx_root();
        d3d8 = root->Direct3DCreate();
        d3dx = create_d3dx();
        D3DPRESENT_PARAMETERS p = game_params(7, depth);
        // 7 is also what host.window_handle() gives, as the CreateDevice entry in the first test's
        // log shows.
        auto dev = d3d8->CreateDevice(0, D3DDEVTYPE_HAL, 7, D3DCREATE_SOFTWARE_VERTEXPROCESSING, p);
        // Clearing the log does not restart the ids. When a step above raises, this line is not
        // reached and the error goes on to the caller, which the test of failing creation relies
        // on.
        rec->clear_log();
        return dev;
    }

    // Declared first and so destroyed last: the cover step given to the recorder belongs to this
    // object.
    test_support::stand_in_window host;
    std::shared_ptr<recorder> rec;
    std::shared_ptr<DirectX8> root;
    std::shared_ptr<IDirect3D8> d3d8;
    std::shared_ptr<D3DX8> d3dx;
};

// Walks through one whole session, from the root object to the device's release, and compares the
// complete log. It builds its objects itself because make_device would clear the entries for the
// set-up.
TEST_F(headless_device, logs_every_call_with_its_arguments_in_order) {
    test_support::temp_dir dir;
    const std::string pic = test_support::write_bmp(dir.file("wtbk0.bmp"), 8, 8, [](int, int) { return 0xFF336699u; });

    auto r = create_dx_root();
    auto d = r->Direct3DCreate();
    auto x = create_d3dx();
    // Starts without a depth format and takes D16 only if the check succeeds, so the 80 in the
    // logged CreateDevice also proves that the recorder answered D3D_OK.
    D3DPRESENT_PARAMETERS p = game_params(host.window_handle(), 0);
    if (d->CheckDeviceFormat(0, 1, 23, 2, 1, 80) == D3D_OK) p.AutoDepthStencilFormat = D3DFMT_D16;
    auto dev = d->CreateDevice(0, 1, host.window_handle(), 32, p);
    dev->SetVertexShader(450);
    dev->SetRenderState(D3DRS_LIGHTING, 0);
    D3DMATRIX proj;
    // An angle of 0.7853982 gives 1 / tan(0.3926991) = 2.4142134 on the diagonal. The depth terms
    // are 500 / 499.9 = 1.0002 and -0.1 times that, -0.10002001, as the log prints them.
    D3DXMatrixPerspectiveFovLH(&proj, 0.7853982f, 1.0f, 0.1f, 500.0f);
    dev->SetTransform(D3DTS_PROJECTION, proj);
    // 1008 bytes are 36 vertices of 28 bytes, exactly the 12 triangles drawn below.
    auto vb = dev->CreateVertexBuffer(1008, 0, 450, D3DPOOL_DEFAULT);
    std::vector<uint8_t> bytes(1008, 0x5A);
    // The helper is logged as Upload with the buffer, offset and size. Neither its flags argument
    // nor the bytes themselves appear in the log.
    D3DVertexBuffer8SetData(*vb, 0, 1008, 0, bytes.data());
    // The two trailing null pointers are left out of the log entry, which ends with the colour
    // key, 0.
    std::shared_ptr<IDirect3DTexture8> tex = x->CreateTextureFromFileEx(*dev, pic, 128, 128, 1, 0, D3DFMT_R5G6B5,
                                                                        D3DPOOL_MANAGED, 3, 3, 0, nullptr, nullptr);
    dev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    dev->BeginScene();
    dev->SetTexture(0, tex);
    dev->SetStreamSource(0, vb, 28);
    dev->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 12);
    // Values are logged unsigned, so -1 is expected as 4294967295.
    dev->SetRenderState(D3DRS_ALPHABLENDENABLE, static_cast<uint32_t>(-1));
    dev->EndScene();
    dev->Present(nullptr, nullptr, 0, nullptr);
    // Released while vb and tex are still held here, so Release(dev1) is the last entry and no
    // release of vb1 or tex1 may precede it.
    dev.reset();

    // ElementsAre matches the count as well as the order: one extra, missing or swapped entry
    // fails the test.
    EXPECT_THAT(
        rec->log(),
        ElementsAre("create_dx_root() -> root1", "Direct3DCreate() -> d3d1", "create_d3dx() -> d3dx1",
                    "CheckDeviceFormat(0, 1, 23, 2, 1, 80)",
                    "CreateDevice(0, 1, 7, 32, {1024, 768, 23, 1, 0, 2, 7, 0, 1, 80, 0, 0, 2147483648}) -> dev1",
                    "SetVertexShader(450)", "SetRenderState(137, 0)",
                    "SetTransform(3, {{2.4142134, 0, 0, 0}, {0, 2.4142134, 0, 0}, {0, 0, 1.0002, 1}, "
                    "{0, 0, -0.10002001, 0}})",
                    "CreateVertexBuffer(1008, 0, 450, 0) -> vb1", "Upload(vb1, 0, 1008)",
                    "CreateTextureFromFileEx(" + pic + ", 128, 128, 1, 0, 23, 1, 3, 3, 0) -> tex1",
                    "Clear(0, null, 3, 0, 1, 0)", "BeginScene()", "SetTexture(0, tex1)", "SetStreamSource(0, vb1, 28)",
                    "DrawPrimitive(4, 0, 12)", "SetRenderState(27, 4294967295)", "EndScene()",
                    "Present(null, null, 0, null)", "Release(dev1)"));
    // The buffer and texture live on in the test's hands; the device let go of them.
    EXPECT_EQ(rec->live_buffers(), 1u);
    EXPECT_EQ(rec->live_textures(), 1u);
    EXPECT_EQ(rec->live_devices(), 0u);
    // One full-screen device means one cover, with the size of the back buffer.
    ASSERT_EQ(host.covers.size(), 1u);
    EXPECT_EQ(host.covers[0].width, 1024);
    EXPECT_EQ(host.covers[0].height, 768);
}

// Looks past the log at what the recorder stores: device state, buffer bytes and texels.
TEST_F(headless_device, keeps_the_state_and_the_data_tests_look_at) {
    test_support::temp_dir dir;
    const std::string pic = test_support::write_bmp(dir.file("f.bmp"), 6, 3, [](int, int) { return 0xFF0000FFu; });
    auto dev = make_device();
    // A reference into the recorder's device, so state set through dev further down is visible
    // through it without asking again.
    const headless::recorded_device& seen = rec->device();
    EXPECT_EQ(seen.params().hDeviceWindow, 7u);
    EXPECT_TRUE(seen.has_depth());
    EXPECT_TRUE(seen.state().z_enable());    // the default with a depth buffer
    EXPECT_TRUE(seen.state().lighting());    // on until the game turns it off
    EXPECT_EQ(seen.state().cull_mode(), D3DCULL_CCW);

    D3DMATRIX view;
    const D3DVECTOR eye{14.102f, -16.807f, 11.986f}, at{-1.532f, -1.286f, 0}, up{0, 0, 1};
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    dev->SetTransform(D3DTS_VIEW, view);
    // Compared byte for byte, so the matrix must be stored unchanged. The log line is built with
    // the recorder's own formatter; the first test pins down that format with literal text.
    EXPECT_EQ(std::memcmp(&seen.state().view(), &view, sizeof view), 0);
    EXPECT_EQ(rec->log().back(), "SetTransform(2, " + recorder::format_matrix(view) + ")");

    auto vb = dev->CreateVertexBuffer(64, 0, 452, D3DPOOL_DEFAULT);
    const uint32_t words[2] = {0xDEADBEEF, 0x01020304};
    // Writes bytes 8 to 15. Bytes 7 and 16, checked below, must still be 0, which shows both that
    // the write kept to its range and that a new buffer starts zeroed.
    vb->write(8, sizeof words, words);
    const std::vector<uint8_t>& bytes = rec->buffer_bytes(rec->id_of(vb));
    ASSERT_EQ(bytes.size(), 64u);
    EXPECT_EQ(std::memcmp(bytes.data() + 8, words, sizeof words), 0);
    EXPECT_EQ(bytes[7], 0);
    EXPECT_EQ(bytes[16], 0);

    // Asked for before the texture is created, since its texels are read back below.
    rec->keep_texels(true);
    // The default sizes and level count are logged as -1, and the key 0xFF as 255. The key has no
    // alpha, yet it matches the file's opaque blue.
    auto tex = d3dx->CreateTextureFromFileEx(*dev, pic, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0, D3DFMT_UNKNOWN,
                                             D3DPOOL_MANAGED, 2, 2, 0xFF, nullptr, nullptr);
    EXPECT_EQ(rec->log().back(), "CreateTextureFromFileEx(" + pic + ", -1, -1, -1, 0, 0, 1, 2, 2, 255) -> tex1");
    const headless::texture_description& d = rec->texture(rec->id_of(tex));
    EXPECT_EQ(d.width, 6u);
    EXPECT_EQ(d.height, 3u);
    EXPECT_EQ(d.format, D3DFMT_A8R8G8B8);  // the file's own
    // 6x3 halves to 3x1 and then 1x1, rounding down but not below 1: three levels.
    EXPECT_EQ(d.levels, 3u);
    // Every texel is the key's blue: all transparent black.
    const std::vector<uint8_t>& texels = rec->texture_object(rec->id_of(tex)).texels();
    // 72 bytes are the top level alone, although the texture has three levels.
    ASSERT_EQ(texels.size(), 6u * 3u * 4u);
    EXPECT_EQ(std::count(texels.begin(), texels.end(), 0), static_cast<long>(texels.size()));
}

// An upload is checked as a whole before it copies: one that ends past the buffer leaves even the
// bytes that would have fitted untouched.
TEST_F(headless_device, uploads_past_the_end_raise_and_write_nothing) {
    auto dev = make_device();
    auto vb = dev->CreateVertexBuffer(32, 0, 452, D3DPOOL_DEFAULT);
    const std::vector<uint8_t> source(64, 0xAB);
    struct upload {
        uint32_t offset, count;
        bool fits;
    };
    // The buffer has 32 bytes. An empty upload at offset 32 is accepted, at 33 it is refused.
    // Offset 0xFFFFFFF0 plus 32 comes to 16 in 32-bit arithmetic, so the range check must not
    // depend on a sum that wraps.
    const upload cases[] = {{0, 32, true},
                            {31, 1, true},
                            {32, 0, true},
                            {0, 33, false},
                            {31, 2, false},
                            {33, 0, false},
                            {0xFFFFFFF0u, 32, false},
                            {16, 0xFFFFFFF8u, false}};
    for (const upload& u : cases) {
        SCOPED_TRACE(testing::Message() << "offset " << u.offset << " count " << u.count);
        std::vector<uint8_t> zero(32, 0);
        // A new buffer for each case keeps bytes written by an accepted upload out of the next
        // comparison.
        auto fresh = dev->CreateVertexBuffer(32, 0, 452, D3DPOOL_DEFAULT);
        const HRESULT hr = error_of([&] {
            // The count is held to 64 because that is the size of source.
            D3DVertexBuffer8SetData(*fresh, u.offset, std::min<uint32_t>(u.count, 64), 0, source.data());
            if (u.count > 64) fresh->write(u.offset, u.count, source.data());
        });
        // error_of gives 0 when nothing was raised, otherwise the code of the error.
        EXPECT_EQ(hr, u.fits ? 0 : D3DERR_INVALIDCALL);
        if (!u.fits) {
            EXPECT_EQ(rec->buffer_bytes(rec->id_of(fresh)), zero);
            // The failed call is logged too, with its code in place of a result. It is still the
            // last entry because fresh is alive and has logged no release.
            EXPECT_NE(rec->log().back().find(" -> error 0x8876086C"), std::string::npos) << rec->log().back();
        }
    }
    // A null source is refused even though the range of 4 bytes fits.
    EXPECT_EQ(error_of([&] { vb->write(0, 4, nullptr); }), D3DERR_INVALIDCALL);
}

TEST_F(headless_device, injected_failures_raise_the_code_and_change_nothing) {
    auto dev = make_device();
    // With a third argument of 2 only the second call fails; the first and third go through.
    rec->fail("CreateVertexBuffer", D3DERR_OUTOFVIDEOMEMORY, 2);
    std::shared_ptr<IDirect3DVertexBuffer8> made[3];
    HRESULT results[3];
    for (int i = 0; i < 3; ++i)
        results[i] = error_of([&] { made[i] = dev->CreateVertexBuffer(1008, 0, 450, D3DPOOL_DEFAULT); });
    EXPECT_EQ(results[0], 0);
    EXPECT_EQ(results[1], D3DERR_OUTOFVIDEOMEMORY);
    EXPECT_EQ(results[2], 0);
    // The assignment inside the lambda did not happen because the call raised, so the pointer kept
    // its initial null.
    EXPECT_EQ(made[1], nullptr);
    EXPECT_EQ(rec->live_buffers(), 2u);
    // A failed creation uses up no id: the buffer made after it is vb2, not vb3.
    EXPECT_THAT(rec->calls("CreateVertexBuffer"), ElementsAre("CreateVertexBuffer(1008, 0, 450, 0) -> vb1",
                                                              "CreateVertexBuffer(1008, 0, 450, 0) -> error 0x8876017C",
                                                              "CreateVertexBuffer(1008, 0, 450, 0) -> vb2"));

    // Without a call number the failure stays in force, so both rounds of the loop raise.
    rec->fail("Present", D3DERR_DEVICELOST);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(error_of([&] { dev->Present(nullptr, nullptr, 0, nullptr); }), D3DERR_DEVICELOST);
    EXPECT_EQ(rec->device().presents(), 0u);

    // Without a code the failure is D3DERR_INVALIDCALL. Lighting is on by default, so finding it
    // still on shows that the refused call did not reach the state.
    rec->fail("SetRenderState");
    EXPECT_EQ(error_of([&] { dev->SetRenderState(D3DRS_LIGHTING, 0); }), D3DERR_INVALIDCALL);
    EXPECT_TRUE(rec->device().state().lighting());

    rec->clear_failures();
    EXPECT_EQ(error_of([&] { dev->Present(nullptr, nullptr, 0, nullptr); }), 0);
    // The format check cannot be made to fail this way; its answer is set with answer_check
    // instead. An unknown name raises at once, so a misspelt call cannot leave a test passing
    // without its failure.
    EXPECT_THROW(rec->fail("CheckDeviceFormat"), std::invalid_argument);
    EXPECT_THROW(rec->fail("CreateDevise"), std::invalid_argument);
}

TEST_F(headless_device, object_creation_can_fail_at_every_step) {
    for (const char* step : {"create_dx_root", "Direct3DCreate", "create_d3dx", "CreateDevice"}) {
        SCOPED_TRACE(step);
        // A failure stays in force, so without a new recorder the one set for create_dx_root would
        // stop the later rounds before they reached their own step.
        rec = headless::install();
        rec->fail(step, E_FAIL);
        EXPECT_EQ(error_of([&] { make_device(); }), E_FAIL);
    }
}

TEST_F(headless_device, a_display_without_d16_answers_so_and_cannot_make_a_depth_device) {
    root = create_dx_root();
    d3d8 = root->Direct3DCreate();
    EXPECT_EQ(d3d8->CheckDeviceFormat(0, 1, 23, 2, 1, 80), D3D_OK);
    EXPECT_EQ(d3d8->CheckDeviceFormat(0, 1, 23, 2, 1, 77), D3DERR_NOTAVAILABLE);
    // Replaces the answer for this one depth format; the same question was answered with D3D_OK
    // two lines up.
    rec->answer_check(D3DFMT_D16, D3DERR_NOTAVAILABLE);
    EXPECT_EQ(d3d8->CheckDeviceFormat(0, 1, 23, 2, 1, 80), D3DERR_NOTAVAILABLE);

    D3DPRESENT_PARAMETERS with_depth = game_params(7, D3DFMT_D16);
    // Creation follows the same answer as the check, and raises D3DERR_NOTAVAILABLE rather than
    // D3DERR_INVALIDCALL.
    EXPECT_EQ(error_of([&] { d3d8->CreateDevice(0, 1, 7, 32, with_depth); }), D3DERR_NOTAVAILABLE);
    D3DPRESENT_PARAMETERS without = game_params(7, 0);
    auto dev = d3d8->CreateDevice(0, 1, 7, 32, without);
    EXPECT_FALSE(rec->device().has_depth());
    EXPECT_FALSE(rec->device().state().z_enable());
    // The game clears target and depth every frame: without a depth buffer
    // there is simply no depth to clear.
    EXPECT_EQ(error_of([&] { dev->Clear(0, nullptr, 3, 0, 1.0f, 0); }), 0);
}

TEST_F(headless_device, windowed_devices_leave_the_window_alone) {
    root = create_dx_root();
    d3d8 = root->Direct3DCreate();
    D3DPRESENT_PARAMETERS p = game_params(7, D3DFMT_D16);
    // The one difference from the full-screen set-up that produces a cover in the first test.
    p.Windowed = 1;
    auto dev = d3d8->CreateDevice(0, 1, 7, 32, p);
    EXPECT_TRUE(host.covers.empty());
}

// A buffer lives as long as either the test or the device's stream slot refers to it. The log and
// the live counts show the moment the last reference goes.
TEST_F(headless_device, replacing_a_slot_releases_the_old_object_unless_the_device_holds_it) {
    auto dev = make_device();
    std::shared_ptr<IDirect3DVertexBuffer8> slot = dev->CreateVertexBuffer(1008, 0, 450, D3DPOOL_DEFAULT);
    // The right-hand side runs first, so vb2 is created and logged before the assignment drops
    // vb1. That makes the release the last entry.
    slot = dev->CreateVertexBuffer(1008, 0, 450, D3DPOOL_DEFAULT);  // vb1 goes
    EXPECT_EQ(rec->log().back(), "Release(vb1)");
    EXPECT_EQ(rec->live_buffers(), 1u);

    dev->SetStreamSource(0, slot, 28);
    slot = dev->CreateVertexBuffer(1008, 0, 450, D3DPOOL_DEFAULT);  // vb2 stays bound
    EXPECT_EQ(rec->live_buffers(), 2u);
    // Binding vb3 takes away the device's reference to vb2, which was the last one.
    dev->SetStreamSource(0, slot, 28);  // now it goes
    EXPECT_THAT(rec->calls("Release"), ElementsAre("Release(vb1)", "Release(vb2)"));
    EXPECT_EQ(rec->live_buffers(), 1u);
    // The id of a released object is no longer known, and asking for it raises.
    EXPECT_THROW(rec->buffer(2), std::out_of_range);

    // Releasing the device releases what it held, after itself.
    auto held = rec->id_of(slot);
    // The id had to be read before this, as slot is null afterwards. The buffer itself stays alive
    // through the device's binding.
    slot.reset();
    EXPECT_EQ(rec->live_buffers(), 1u);
    dev.reset();
    EXPECT_THAT(rec->calls("Release"), ElementsAre("Release(vb1)", "Release(vb2)", "Release(dev1)",
                                                   "Release(vb" + std::to_string(held) + ")"));
    EXPECT_EQ(rec->live_buffers(), 0u);
    EXPECT_EQ(rec->live_devices(), 0u);
    d3d8.reset();
    root.reset();
    d3dx.reset();
    // live takes the prefix used in the log's names; the unsigned sum is 0 only if all three
    // counts are.
    EXPECT_EQ(rec->live("root") + rec->live("d3d") + rec->live("d3dx"), 0u);
}

// Sends calls that must be refused through one device, then shows that the device still works and
// has counted none of the refused draws.
TEST_F(headless_device, checks_calls_as_the_real_device_does) {
    auto dev = make_device();
    auto vb = dev->CreateVertexBuffer(1008, 0, 450, D3DPOOL_DEFAULT);
    // From here on create_dx_root goes to the new recorder, while dev and d3d8 stay with rec. The
    // foreign buffer and second therefore belong to different recorders.
    auto other = headless::install();  // another device's objects
    auto foreign_root = create_dx_root();
    auto foreign_d3d = foreign_root->Direct3DCreate();
    D3DPRESENT_PARAMETERS p = game_params(7, D3DFMT_D16);
    // The device is a temporary and is gone after this statement; the buffer outlives it.
    auto foreign = foreign_d3d->CreateDevice(0, 1, 7, 32, p)->CreateVertexBuffer(28, 0, 450, 0);
    auto second = d3d8->CreateDevice(0, 1, 7, 32, p);

    struct call_case {
        const char* what;
        std::function<void()> call;
    };
    // The cases share dev and run in order, so each builds on the state left by those before. The
    // draw without a vertex format has to come first, because the next case sets 450 for good, and
    // the one after that binds vb for the later draws.
    const call_case cases[] = {
        {"draw before a vertex format", [&] { dev->DrawPrimitive(4, 0, 12); }},
        {"draw with no buffer",
         [&] {
             dev->SetVertexShader(450);
             dev->DrawPrimitive(4, 0, 12);
         }},
        {"draw past the buffer's end",
         [&] {
             // 13 triangles need 39 vertices and the buffer holds 36.
             dev->SetStreamSource(0, vb, 28);
             dev->DrawPrimitive(4, 0, 13);
         }},
        {"draw from a vertex other than the first", [&] { dev->DrawPrimitive(4, 1, 1); }},
        {"unknown primitive", [&] { dev->DrawPrimitive(9, 0, 1); }},
        {"point list", [&] { dev->DrawPrimitive(1, 0, 1); }},
        {"triangle fan", [&] { dev->DrawPrimitive(6, 0, 1); }},
        {"vertex format it cannot draw", [&] { dev->SetVertexShader(0x142); }},
        {"unknown render state", [&] { dev->SetRenderState(8, 3); }},
        {"z buffer off", [&] { dev->SetRenderState(D3DRS_ZENABLE, 0); }},
        {"z buffer using w", [&] { dev->SetRenderState(D3DRS_ZENABLE, 2); }},
        {"lighting on", [&] { dev->SetRenderState(D3DRS_LIGHTING, 1); }},
        {"culling clockwise faces", [&] { dev->SetRenderState(D3DRS_CULLMODE, 2); }},
        {"culling counter-clockwise faces", [&] { dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW); }},
        {"source blend by colour", [&] { dev->SetRenderState(D3DRS_SRCBLEND, 3); }},
        {"destination blend one", [&] { dev->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE); }},
        {"blending off", [&] { dev->SetRenderState(D3DRS_ALPHABLENDENABLE, 0); }},
        {"unknown transform", [&] { dev->SetTransform(17, D3DMATRIX{}); }},
        {"stream 1", [&] { dev->SetStreamSource(1, vb, 28); }},
        {"buffer of another recorder's device", [&] { dev->SetStreamSource(0, foreign, 28); }},
        {"buffer of another device", [&] { dev->SetStreamSource(0, second->CreateVertexBuffer(28, 0, 450, 0), 28); }},
        {"texture stage 1", [&] { dev->SetTexture(1, nullptr); }},
        {"end without a scene", [&] { dev->EndScene(); }},
        {"second begin",
         [&] {
             // The first call succeeds and leaves a scene open. For that reason the case of ending
             // without a scene must come earlier, and the EndScene after the loop has something to
             // end.
             dev->BeginScene();
             dev->BeginScene();
         }},
        {"stencil clear", [&] { dev->Clear(0, nullptr, 7, 0, 1.0f, 0); }},
        {"target clear alone", [&] { dev->Clear(0, nullptr, 1, 0, 1.0f, 0); }},
        {"rectangles missing", [&] { dev->Clear(2, nullptr, 3, 0, 1.0f, 0); }},
        {"clear of a rectangle",
         [&] {
             D3DRECT r{0, 0, 5, 5};
             dev->Clear(1, &r, 3, 0, 1.0f, 0);
         }},
        {"clear to a colour", [&] { dev->Clear(0, nullptr, 3, 0xFF00FF00u, 1.0f, 0); }},
        {"clear to another depth", [&] { dev->Clear(0, nullptr, 3, 0, 0.5f, 0); }},
        {"empty buffer", [&] { dev->CreateVertexBuffer(0, 0, 450, 0); }},
        {"buffer with a usage", [&] { dev->CreateVertexBuffer(28, 8, 450, 0); }},
        {"buffer of another vertex format", [&] { dev->CreateVertexBuffer(28, 0, 0x142, 0); }},
        {"managed buffer", [&] { dev->CreateVertexBuffer(28, 0, 450, D3DPOOL_MANAGED); }},
        {"texture in the default pool",
         [&] { d3dx->CreateTextureFromFileEx(*dev, "x.bmp", 8, 8, 1, 0, 23, D3DPOOL_DEFAULT, 2, 2, 0, nullptr, nullptr); }},
        {"texture of a format with alpha asked",
         [&] { d3dx->CreateTextureFromFileEx(*dev, "x.bmp", 8, 8, 1, 0, D3DFMT_A8R8G8B8, 1, 2, 2, 0, nullptr, nullptr); }},
        {"texture unfiltered",
         [&] { d3dx->CreateTextureFromFileEx(*dev, "x.bmp", 8, 8, 1, 0, 23, 1, 1, 1, 0, nullptr, nullptr); }},
        {"texture with a box mip filter",
         [&] { d3dx->CreateTextureFromFileEx(*dev, "x.bmp", 8, 8, 1, 0, 23, 1, 2, 5, 0, nullptr, nullptr); }},
        {"present into a rectangle",
         [&] {
             D3DRECT r{0, 0, 5, 5};
             dev->Present(nullptr, &r, 0, nullptr);
         }},
    };
    for (const call_case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(error_of(c.call), D3DERR_INVALIDCALL);
    }
    // The well-formed neighbours of those calls work.
    dev->EndScene();
    dev->SetStreamSource(0, vb, 28);
    // Both draws use exactly the 36 vertices: 12 separate triangles take 12 * 3, a strip of 34
    // takes 34 + 2.
    dev->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 12);
    dev->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 34);
    // Drawing nothing is accepted and still counts as a draw.
    dev->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 0);
    const headless::recorded_device& first = rec->device(rec->id_of(dev));  // not the newest, dev2
    EXPECT_EQ(first.draws(), 3u);
    // 12 + 34 + 0.
    EXPECT_EQ(first.primitives(), 46u);
}

TEST_F(headless_device, textures_fail_as_the_picture_loader_does) {
    test_support::temp_dir dir;
    auto dev = make_device();
    const std::string missing = dir.file("textures/wtbk3.bmp");
    // Caught by hand rather than with error_of, because the message has to be checked as well as
    // the code.
    try {
        d3dx->CreateTextureFromFileEx(*dev, missing, 128, 128, 1, 0, D3DFMT_R5G6B5, 1, 3, 3, 0, nullptr, nullptr);
        FAIL() << "made a texture of nothing";
    } catch (const support::error& e) {
        EXPECT_EQ(e.number(), D3DERR_NOTFOUND);
        EXPECT_NE(e.text().find(missing), std::string::npos) << e.text();
    }
    // The failure is logged with the full arguments, and the code is that of D3DERR_NOTFOUND.
    EXPECT_EQ(rec->log().back(),
              "CreateTextureFromFileEx(" + missing + ", 128, 128, 1, 0, 23, 1, 3, 3, 0) -> error 0x88760866");
    EXPECT_EQ(rec->live_textures(), 0u);
}

TEST_F(headless_device, logging_can_be_turned_off_without_losing_state) {
    auto dev = make_device();
    // make_device has just cleared the log, so it must still be empty after the calls below, the
    // buffer's release included.
    rec->set_logging(false);
    dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    auto vb = dev->CreateVertexBuffer(28, 0, 450, 0);
    vb.reset();
    EXPECT_TRUE(rec->log().empty());
    EXPECT_EQ(rec->device().state().cull_mode(), D3DCULL_NONE);
    EXPECT_EQ(rec->live_buffers(), 0u);
    // Injected failures work without the log as well.
    rec->fail("BeginScene");
    EXPECT_EQ(error_of([&] { dev->BeginScene(); }), D3DERR_INVALIDCALL);
}

}  // namespace
