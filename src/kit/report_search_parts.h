#pragma once

// What a report's search is made of, as the frame runs it: a text search over the store's records, then a date
// narrowing of what it found. A report lists the two parts; the settings reports share are named below.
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

    static constexpr TextSearchPart fromLoad() { return {Follows::FromLoad, false}; }
    static constexpr TextSearchPart afterGenerate() { return {Follows::AfterPassingGenerate, false}; }
    static constexpr TextSearchPart afterAnyGenerate() { return {Follows::AfterAnyGenerate, false}; }
    // From any press of Generate, which searches before it checks the dates.
    static constexpr TextSearchPart firstOnEveryGenerate() { return {Follows::AfterAnyGenerate, true}; }
    static constexpr TextSearchPart generateOnly() { return {Follows::Never, false}; }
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

    // The following search and Generate stay within the chosen dates.
    static constexpr DateNarrowingPart withinChosenDates() { return {true, false, false}; }
    // Typing looks through every date; a passing Generate narrows its own press.
    static constexpr DateNarrowingPart onGeneratePress() { return {false, true, false}; }
    // As onGeneratePress, and the list on its arrival stays within dates chosen before it came.
    static constexpr DateNarrowingPart onLoadAndGeneratePress() { return {true, true, false}; }
    static constexpr DateNarrowingPart pickedWithinDates() { return {false, true, true}; }
};

// When a report's search follows the typed text, and through which dates. A report without dates reads only the
// first half of each.
enum class SearchPolicy {
    // Generate searches the text (within the From/To dates, once they pass) and the search follows the text from
    // then on, within the same dates.
    AfterGenerate,
    // The search follows the text as soon as the list has arrived, through every date; Generate narrows its own
    // press to the dates (and refuses an empty text with `emptySearchMessage`, on a report without dates).
    FromLoad,
    // Every press of Generate starts the search that follows the text, even one whose dates are refused; that
    // search looks through every date, and only a Generate whose dates pass narrows to them.
    AfterAnyGenerate,
    // Generate first searches the text through every date and follows the text from then on, and only then checks
    // the dates: refused dates leave that search on show, passing ones narrow this press to them.
    SearchFirstThenDates,
    // The search follows the text from the list's arrival, within the From/To dates whenever both are chosen
    // (Generate need not have passed them); Generate checks the dates and searches within them.
    WithinChosenDates,
    // Only Generate searches, and only once its dates pass; typing never narrows the list.
    GenerateOnly,
    // Every press of Generate searches the text and starts the search that follows it, even one whose dates are
    // refused; both search within the From/To dates whenever both are chosen.
    AfterAnyGenerateWithinDates,
    // With both dates chosen, Generate lists the records within them whose `ReportKeys::pickedKey` is the
    // suggestion chosen last, exactly (every record while none was chosen), the text aside; without both it
    // searches the text through every date and lists what it finds as the data server sent it, and refuses only
    // an empty text, with the dates' missing message. From then on a change of the text narrows to the dates
    // again once both are chosen, and otherwise changes nothing.
    PickedWithinDates,
};

struct ReportSearchParts
{
    TextSearchPart text;
    DateNarrowingPart dates;

    // The parts of a named setting.
    static ReportSearchParts of(SearchPolicy policy);
};
