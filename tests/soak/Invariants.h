#pragma once
// What must hold between two frames of the program, whatever the pointer
// did: the table's handles and the objects that own them, the kit events'
// listeners, the bangs' balls, the sound system's voices.
#include <map>
#include <set>
#include <string>

class testApp;
class BBang;

namespace soak {

class Invariants {
 public:
  // Checks the application after a frame (update and draw done). Returns an
  // empty string when everything holds, else what broke.
  std::string afterFrame(testApp* app, long frame);

  // The largest readings seen so far.
  int maxBallsPerBang = 0;
  int maxBallsAtPeriod25 = 0;
  int maxVoices = 0;
  int maxObjects = 0;
  int maxHandles = 0;

 private:
  struct BangHistory {
    int period = 0;
    long periodSince = 0;  // first frame at which the bang had this period
  };
  std::map<const BBang*, BangHistory> bangs;
  std::set<const void*> deadLastFrame;
};

// Listener counts of the kit's core events, as text ("pressed=1 dragged=2 ...").
std::string coreListenerCounts();
// True when no kit core event holds a listener.
bool coreEventsEmpty();

// Every sounding voice of every wall and string player.
int voicesInUse(testApp* app);

}  // namespace soak
