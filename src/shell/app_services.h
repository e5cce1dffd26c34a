#pragma once

class SystemSettings;
class Preferences;
class FontProvider;

// What screens created by the route table (with no arguments) reach for: the system settings, the local
// preferences and the font provider of this process. The client sets them up once in main(); tests install their
// own (temporary files) before they open a screen. Each falls back to the default file when nothing was installed.
SystemSettings &systemSettings();
void setSystemSettings(SystemSettings *settings);

Preferences &preferences();
void setPreferences(Preferences *preferences);

FontProvider &fontProvider();
