#include "balances/balanace_sheet.h"

// Opens by its class name from the route table and the side menu.
#include "shell/screen_factory.h"
CONEDESK_REGISTER_SCREEN(BalanaceSheet)
