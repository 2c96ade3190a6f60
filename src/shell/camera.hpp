// The camera placement of the main window: turns camera_azimuth and
// camera_elevation into eye_position and look_target. Start-up applies it
// once; the orbit applies it again after every step.
#pragma once

namespace Zarvo {

// The eye on a sphere of radius 25 about the origin at the two angles; the
// target 2 units from the origin in the horizontal plane, a quarter turn
// behind the eye's azimuth. Raises an overflow error when a component does
// not come out as a finite 32-bit float.
void place_camera();

}  // namespace Zarvo
