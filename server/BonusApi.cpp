#include "server/Api.hpp"

namespace server {

void AddBonusRoutes(Router&, Services&) {}

}  // namespace server
