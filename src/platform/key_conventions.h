#pragma once

#include <Qt>

// The keyboard conventions every window of the client shares, held by one filter of the application's events
// (installed once, with the first navigator):
// - Enter and Return press the button that has the focus, as Space does (a dialog's buttons do so themselves);
// - a drop-down's list opens on the entry the drop-down shows, or on none while it shows none, so that Down and
//   Enter choose the first entry (Qt would put the first entry under the cursor as the list takes the focus).
namespace KeyConventions {

// Whether the key presses a focused button: Enter or Return, of either part of the keyboard, with no other modifier.
bool pressesButton(int key, Qt::KeyboardModifiers modifiers);

// Installs the filter into the application; once only, whatever the number of calls.
void install();

} // namespace KeyConventions
