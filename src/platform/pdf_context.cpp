#include "pdf_context.h"

#include "pdf_block.h"

#include <QTextLine>
#include <QTextOption>

namespace {
constexpr qreal dotsPerMeterAt72Dpi = 72.0 / 0.0254;
constexpr qreal unlimitedWidth = 1.0e6;
} // namespace

PdfContext::PdfContext(FontProvider *fonts)
    : m_ownFonts(fonts ? nullptr : std::make_unique<FontProvider>()), m_fonts(fonts ? fonts : m_ownFonts.get()),
      m_device(1, 1, QImage::Format_ARGB32_Premultiplied)
{
    m_device.setDotsPerMeterX(qRound(dotsPerMeterAt72Dpi));
    m_device.setDotsPerMeterY(qRound(dotsPerMeterAt72Dpi));
}

QFont PdfContext::font(const PdfTextStyle &style)
{
    const QString key = style.family + QLatin1Char('|') + QString::number(style.size) + QLatin1Char('|')
                        + QLatin1Char(style.bold ? 'b' : '-') + QLatin1Char(style.italic ? 'i' : '-');
    auto cached = m_fontCache.constFind(key);
    if (cached != m_fontCache.constEnd())
        return *cached;
    QFont font = m_fonts->font(style.family, style.size, style.bold, style.italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(true);
    m_fontCache.insert(key, font);
    return font;
}

std::unique_ptr<QTextLayout> PdfContext::layoutText(const QString &text, const PdfTextStyle &style, qreal width)
{
    QString lines = text;
    lines.replace(QLatin1Char('\n'), QChar::LineSeparator);
    auto layout = std::make_unique<QTextLayout>(lines, font(style), &m_device);
    QTextOption option(style.align & Qt::AlignHorizontal_Mask);
    option.setWrapMode(style.wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    option.setUseDesignMetrics(true);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    layout->beginLayout();
    qreal y = 0;
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        line.setLineWidth(qMax<qreal>(width, 0));
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout->endLayout();
    return layout;
}

qreal PdfContext::height(const QTextLayout &layout)
{
    if (layout.lineCount() == 0)
        return QFontMetricsF(layout.font()).height();
    const QTextLine last = layout.lineAt(layout.lineCount() - 1);
    return last.y() + last.height();
}

qreal PdfContext::naturalWidth(const QString &text, const PdfTextStyle &style)
{
    PdfTextStyle unwrapped = style;
    unwrapped.wrap = false;
    unwrapped.align = Qt::AlignLeft;
    const auto layout = layoutText(text, unwrapped, unlimitedWidth);
    qreal widest = 0;
    for (int i = 0; i < layout->lineCount(); ++i)
        widest = qMax(widest, layout->lineAt(i).naturalTextWidth());
    return widest;
}
