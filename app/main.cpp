#include "ofAppGlutWindow.h"
#include "ofAppRunner.h"
#include "testApp.h"

int main() {
  ofAppGlutWindow window;
  ofSetupOpenGL(&window, 1280, 1024, OF_FULLSCREEN);
  ofRunApp(new testApp());
}
