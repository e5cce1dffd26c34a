#pragma once

class RouteRegistry;

// A table and two paths that only `conedesk-dataserver --selftest` serves: they let a test drive the real
// executable (crash recovery, the start script) before or beside any subsystem's paths.
void declareCoreSelftestRoutes(RouteRegistry &registry);
