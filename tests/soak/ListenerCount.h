#pragma once
// How many listeners a kit event holds, read from the Poco strategy beneath
// it (Poco offers no count of its own).
#include <cstddef>

#include "ofEvents.h"

namespace soak {

template <typename T>
struct EventPeek : Poco::BasicEvent<T> {
  static auto strategy() { return &EventPeek::_strategy; }
};

template <typename T>
struct StrategyPeek : Poco::DefaultStrategy<T, Poco::AbstractDelegate<T>> {
  static auto delegates() { return &StrategyPeek::_delegates; }
};

template <typename T>
std::size_t listenerCount(const ofEvent<T>& event) {
  const Poco::BasicEvent<T>& base = event;
  const auto& strategy = base.*EventPeek<T>::strategy();
  return (strategy.*StrategyPeek<T>::delegates()).size();
}

}  // namespace soak
