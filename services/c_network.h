// The reachability probe. The desktop answers from its own network state (an interface other
// than loopback that is up with an address), so asking sends nothing out; a phone would open a
// read stream to `address`.
#pragma once

#include <string>

class CNetwork {
 public:
  // The public web address a platform that probes would read (a setting).
  static inline std::string address = "https://www.example.com";

  static bool HasInternet();
};
