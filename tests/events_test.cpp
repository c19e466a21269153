/*
 * Tests the order in which ofEvent calls its listeners, and how that order changes when listeners
 * are added or removed. Each Listener writes its name to a shared log and may run an action in the
 * middle of its call. Each DeliveryCase sets up a, b, c and d, then the event is notified twice,
 * and the joined log of each round is checked. A second test checks that the payload reaches the
 * listener and that two events keep separate listener lists.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ofEvents.h"

namespace {

// A listener that logs its name when called and may act during the call.
struct Listener {
  std::string name;
  std::vector<std::string>* log = nullptr;
  std::function<void()> onCall;
  // The payload is taken by reference, which is the form ofAddListener is given. log is used
  // without a check, so it must be set before any notification.
  void heard(int&) {
    log->push_back(name);
    if (onCall) onCall();
  }
};

// first and second are the joined names expected from the first and second notification, e.g.
// "abc" means a, b, c were called in that order.
struct DeliveryCase {
  const char* rule;
  // Registers and acts on listeners a, b, c, d (d starts unregistered).
  std::function<void(ofEvent<int>&, Listener&, Listener&, Listener&, Listener&)> arrange;
  std::string first;
  std::string second;
};

void add(ofEvent<int>& e, Listener& l) { ofAddListener(e, &l, &Listener::heard); }
void remove(ofEvent<int>& e, Listener& l) { ofRemoveListener(e, &l, &Listener::heard); }

std::string joined(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += n;
  return out;
}

}  // namespace

TEST(Events, DeliveryRules) {
  using E = ofEvent<int>;
  using L = Listener;
  const DeliveryCase cases[] = {
      {"registration order", [](E& e, L& a, L& b, L& c, L&) { add(e, a); add(e, b); add(e, c); }, "abc", "abc"},
      {"registering again moves to the end, once",
       [](E& e, L& a, L& b, L& c, L&) { add(e, a); add(e, b); add(e, c); add(e, a); add(e, a); }, "bca", "bca"},
      {"removal names the object",
       [](E& e, L& a, L& b, L& c, L&) { add(e, a); add(e, b); add(e, c); remove(e, b); }, "ac", "ac"},
      {"removing an absent registration does nothing",
       [](E& e, L& a, L& b, L& c, L& d) { add(e, a); add(e, b); add(e, c); remove(e, d); remove(e, d); }, "abc",
       "abc"},
      {"removing twice leaves no trace of the second",
       [](E& e, L& a, L& b, L& c, L&) { add(e, a); add(e, b); add(e, c); remove(e, a); remove(e, a); }, "bc", "bc"},
      {"one added during a notification is called from the next one",
       [](E& e, L& a, L& b, L& c, L& d) {
         add(e, a); add(e, b); add(e, c);
         // The mutable added flag makes b register d only during the first notification, so d is
         // heard only from the second round: "abc", then "abcd".
         b.onCall = [&e, &d, added = false]() mutable {
           if (!added) add(e, d);
           added = true;
         };
       },
       "abc", "abcd"},
      {"one removed during a notification is not called by it any more",
       [](E& e, L& a, L& b, L& c, L&) {
         add(e, a); add(e, b); add(e, c);
         a.onCall = [&e, &c] { remove(e, c); };
       },
       "ab", "ab"},
      {"one that removes itself during its call is not called again",
       [](E& e, L& a, L& b, L& c, L&) {
         add(e, a); add(e, b); add(e, c);
         b.onCall = [&e, &b] { remove(e, b); };
       },
       "abc", "ac"},
      {"one already called and then removed keeps its call",
       [](E& e, L& a, L& b, L& c, L&) {
         add(e, a); add(e, b); add(e, c);
         // c runs after a has already been heard, so the first round keeps a ("abc") and only the
         // second drops it ("bc").
         c.onCall = [&e, &a] { remove(e, a); };
       },
       "abc", "bc"},
  };
  for (const DeliveryCase& k : cases) {
    SCOPED_TRACE(k.rule);
    std::vector<std::string> log;
    // The listeners, the log and the event are made fresh for each case. The arrange lambdas hold
    // references to them, so none of these may outlive the loop body.
    Listener a{"a", &log, {}}, b{"b", &log, {}}, c{"c", &log, {}}, d{"d", &log, {}};
    ofEvent<int> event;
    k.arrange(event, a, b, c, d);
    int payload = 0;
    ofNotifyEvent(event, payload);
    EXPECT_EQ(joined(log), k.first);
    log.clear();
    ofNotifyEvent(event, payload);
    EXPECT_EQ(joined(log), k.second);
  }
}

TEST(Events, PayloadReachesEveryListenerAndEventsAreSeparate) {
  struct Taker {
    int seen = 0;
    // seen packs both coordinates into one int, e.g. x 12 and y 34 give 12034. This holds only
    // while y stays below 1000.
    void take(ofMouseEventArgs& args) { seen = args.x * 1000 + args.y; }
  } onPress, onDrag;
  ofEvent<ofMouseEventArgs> press, drag;
  ofAddListener(press, &onPress, &Taker::take);
  ofAddListener(drag, &onDrag, &Taker::take);
  ofMouseEventArgs args;
  args.x = 12;
  args.y = 34;
  ofNotifyEvent(press, args);
  EXPECT_EQ(onPress.seen, 12034);
  EXPECT_EQ(onDrag.seen, 0);
  // After press loses its only listener it has none, while drag still keeps its own, so listeners
  // are held per event.
  ofRemoveListener(press, &onPress, &Taker::take);
  EXPECT_FALSE(press.hasListeners());
  EXPECT_TRUE(drag.hasListeners());
  ofRemoveListener(drag, &onDrag, &Taker::take);
}
