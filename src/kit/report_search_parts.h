#pragma once

// What a report's search is made of, as the frame runs it: a text search over the store's records, then a date
// narrowing of what it found. A report lists the two parts (`report.search = {TextSearchPart::fromLoad(),
// DateNarrowingPart::onGeneratePress()}`); a report without dates reads only the text search and the narrowing's
// `ownPress`.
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

    // The search follows the text as soon as the list has arrived (Generate on an empty text refuses with
    // `emptySearchMessage` on a report without dates).
    static constexpr TextSearchPart fromLoad() { return {Follows::FromLoad, false}; }
    // Generate searches the text and the search follows it from then on, once a Generate's dates passed.
    static constexpr TextSearchPart afterGenerate() { return {Follows::AfterPassingGenerate, false}; }
    // Every press of Generate starts the search that follows the text, even one whose dates are refused.
    static constexpr TextSearchPart afterAnyGenerate() { return {Follows::AfterAnyGenerate, false}; }
    // From any press of Generate, which searches the text before it checks the dates: refused dates leave that
    // search on show.
    static constexpr TextSearchPart firstOnEveryGenerate() { return {Follows::AfterAnyGenerate, true}; }
    // Only a Generate whose dates pass searches; typing never narrows the list.
    static constexpr TextSearchPart generateOnly() { return {Follows::Never, false}; }
};

struct DateNarrowingPart
{
    // The search that follows the text stays within the From/To dates whenever both are chosen; otherwise it looks
    // through every date.
    bool whileTyping = false;
    // A Generate whose dates pass searches Generate's own keys within the dates for its press alone; otherwise it
    // searches as the typing does.
    bool ownPress = false;
    // With both dates chosen Generate lists the records within them whose `ReportKeys::pickedKey` is the suggestion
    // chosen last, exactly (every record while none was chosen), the text aside; without both it searches the text
    // through every date, lists what it finds as the data server sent it and refuses only an empty text, with the
    // dates' missing message. From then on a change of the text narrows to the dates again once both are chosen,
    // and otherwise changes nothing.
    bool pickedSuggestion = false;
    // Generate's own press lists what it keeps in the order the data server sent it, not in the report's order
    // (the search that follows the text keeps the report's order).
    bool ownPressAsSent = false;
    // A search text lets Generate go on without dates (it searches through every date then).
    bool textStandsForDates = false;
    // A picked day checked against a date not picked yet (`fromPickRefusal`, `toPickRefusal`) is checked against
    // the moment the frame opened; otherwise a date not picked checks nothing.
    bool unpickedAtOpening = false;

    // Generate checks the dates and searches within them, as the following search does whenever both are chosen.
    static constexpr DateNarrowingPart withinChosenDates() { return {.whileTyping = true}; }
    // Typing looks through every date; a passing Generate narrows its own press.
    static constexpr DateNarrowingPart onGeneratePress() { return {.ownPress = true}; }
    // As onGeneratePress, and the list on its arrival stays within dates chosen before it came.
    static constexpr DateNarrowingPart onLoadAndGeneratePress() { return {.whileTyping = true, .ownPress = true}; }
    // Generate lists the records within the dates whose picked key is the suggestion chosen (`pickedSuggestion`).
    static constexpr DateNarrowingPart pickedWithinDates() { return {.ownPress = true, .pickedSuggestion = true}; }

    // The same narrowing, with Generate's own press listed as the data server sent it.
    constexpr DateNarrowingPart listingOwnPressAsSent() const
    {
        DateNarrowingPart part = *this;
        part.ownPressAsSent = true;
        return part;
    }
    // The same narrowing, with a search text standing for the dates.
    constexpr DateNarrowingPart withTextForDates() const
    {
        DateNarrowingPart part = *this;
        part.textStandsForDates = true;
        return part;
    }
    // The same narrowing, with a date not picked yet standing at the moment the frame opened.
    constexpr DateNarrowingPart withUnpickedAtOpening() const
    {
        DateNarrowingPart part = *this;
        part.unpickedAtOpening = true;
        return part;
    }
};

struct ReportSearchParts
{
    TextSearchPart text;
    DateNarrowingPart dates;
};
