#include "server/Api.hpp"

namespace server {

void AddSlotRoutes(Router&, Services&) {}

}  // namespace server
