#pragma once

class TypeAheadField;

// The "Employee Name or ID" search of the employee screens: a type-ahead field with the search icon at its end,
// its first letter capitalised as typed, the screen writing a chosen suggestion itself.
TypeAheadField *employeeSearchField();
