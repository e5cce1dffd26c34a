#pragma once

#include "kit/report_frame.h"

// What a report's search is made of, as the frame runs it: a text search over the store's records, then a date
// narrowing of what it found. Each SearchPolicy is one setting of these parts; the frame reads the parts, not the
// policy.
struct TextSearchPart
{
    // From when the search follows the typed text.
    enum class Follows {
        FromLoad,             // as soon as the list has arrived
        AfterPassingGenerate, // once a Generate's dates passed
        AfterAnyGenerate,     // from any press of Generate, even one whose dates are refused
        Never,                // only Generate searches; typing never narrows the list
    };
    Follows follows = Follows::AfterPassingGenerate;
    // Generate runs the search that follows the text before it checks the dates: refused dates leave it on show.
    bool firstOnGenerate = false;
};

struct DateNarrowingPart
{
    // The search that follows the text stays within the From/To dates whenever both are chosen; otherwise it looks
    // through every date.
    bool whileTyping = false;
    // A Generate whose dates pass searches Generate's own keys within the dates for its press alone (in the order
    // sent where the report asks); otherwise it searches as the typing does.
    bool ownPress = false;
    // With both dates chosen Generate lists the records within them whose picked key is the suggestion chosen
    // last, the text aside (see SearchPolicy::PickedWithinDates).
    bool pickedSuggestion = false;
};

struct ReportSearchParts
{
    TextSearchPart text;
    DateNarrowingPart dates;

    static ReportSearchParts of(SearchPolicy policy);
};
