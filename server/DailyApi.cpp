#include "server/Api.hpp"

namespace server {

void AddDailyRoutes(Router&, Services&) {}

}  // namespace server
