/*
 * Counts every reachability state except NotReachable as having internet.
 */
#include "services/c_network.h"

#include "platform/app.h"

bool CNetwork::HasInternet() {
  return eng::Application::internetReachability() != eng::NetworkReachability::NotReachable;
}
