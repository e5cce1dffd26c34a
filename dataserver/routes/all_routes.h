#pragma once

class RouteRegistry;

// Declares the tables and paths of every subsystem.
void declareAllRoutes(RouteRegistry &registry);
