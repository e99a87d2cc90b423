#include "server/Api.hpp"

namespace server {

void AddGymRoutes(Router&, Services&) {}

}  // namespace server
