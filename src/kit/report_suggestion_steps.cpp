#include "kit/report_suggestion_steps.h"

QStringList SuggestionSteps::offered(const std::shared_ptr<const ReportStore> &store, const QString &typed)
{
    if (store != m_store) {
        m_store = store;
        m_steps.clear();
    }
    if (typed.isEmpty())
        return {};
    const QString folded = typed.toCaseFolded();
    while (!m_steps.isEmpty() && !folded.startsWith(m_steps.last().folded))
        m_steps.removeLast();
    if (!m_steps.isEmpty() && m_steps.last().folded == folded)
        return m_steps.last().offered;
    const QList<QList<ReportRecords::SuggestionTexts::Text>> &byKey = store->suggestions().byKey;
    Step step;
    step.folded = folded;
    const QStringView wanted(folded);
    const auto look = [&](qint32 key, qint32 index) {
        const ReportRecords::SuggestionTexts::Text &text = byKey.at(key).at(index);
        if (text.folded.size() >= wanted.size() && text.folded.first(wanted.size()) == wanted) {
            step.hits.append({key, index});
            step.offered.append(text.shown);
        }
    };
    if (m_steps.isEmpty() && folded.size() == 1) {
        // The texts of one character were gathered with the list: they are shared, not looked for.
        const ReportRecords::SuggestionTexts::Start start = store->suggestions().byFirst.value(folded.front());
        step.hits = start.places;
        step.offered = start.offered;
    } else if (m_steps.isEmpty()) {
        for (qint32 key = 0; key < byKey.size(); ++key) {
            for (qint32 index = 0; index < byKey.at(key).size(); ++index)
                look(key, index);
        }
    } else {
        for (const auto &[key, index] : std::as_const(m_steps.last().hits))
            look(key, index);
    }
    // The texts of a long typed text are few; the shortest are the many, and the first to go.
    if (m_steps.size() >= keptSteps)
        m_steps.removeFirst();
    m_steps.append(std::move(step));
    return m_steps.last().offered;
}
