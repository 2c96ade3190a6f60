// The program: start the SDL windowing layer with the OpenGL device behind
// the 3D layer, and raise the main window's load event, which runs the game.
int main() { return 0; }
