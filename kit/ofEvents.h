#pragma once
// Events on Poco's BasicEvent. Delivery rules:
// - listeners run in the order in which they registered;
// - an object holds at most one registration per event and method:
//   registering the same object and method again replaces the earlier one
//   and moves it to the end of the order;
// - removal names the object and method; removing an absent one does nothing;
// - a notification goes to the listeners registered when it began. One added
//   meanwhile waits for the next notification; one removed meanwhile is not
//   called again, so no call reaches an object that was deleted mid-delivery.
#include <Poco/BasicEvent.h>
#include <Poco/Delegate.h>

template <typename T>
class ofEvent : public Poco::BasicEvent<T> {
 public:
  ofEvent() = default;
  ofEvent(const ofEvent&) = delete;
  ofEvent& operator=(const ofEvent&) = delete;
  bool hasListeners() const { return !this->empty(); }
};

template <typename T, typename Listener>
void ofAddListener(ofEvent<T>& event, Listener* listener, void (Listener::*method)(T&)) {
  event -= Poco::delegate(listener, method);
  event += Poco::delegate(listener, method);
}

template <typename T, typename Listener>
void ofRemoveListener(ofEvent<T>& event, Listener* listener, void (Listener::*method)(T&)) {
  event -= Poco::delegate(listener, method);
}

template <typename T, typename Sender>
void ofNotifyEvent(ofEvent<T>& event, T& args, Sender* sender) {
  event.notify(sender, args);
}

template <typename T>
void ofNotifyEvent(ofEvent<T>& event, T& args) {
  event.notify(nullptr, args);
}

struct ofEventArgs {};

struct ofMouseEventArgs : public ofEventArgs {
  int x = 0;
  int y = 0;
  int button = 0;
};

struct ofKeyEventArgs : public ofEventArgs {
  int key = 0;
};

struct ofCoreEvents {
  ofEvent<ofMouseEventArgs> mousePressed;
  ofEvent<ofMouseEventArgs> mouseDragged;
  ofEvent<ofMouseEventArgs> mouseReleased;
  ofEvent<ofMouseEventArgs> mouseMoved;
  ofEvent<ofKeyEventArgs> keyPressed;
  ofEvent<ofKeyEventArgs> keyReleased;
  ofEvent<ofEventArgs> exit;
};

extern ofCoreEvents ofEvents;
