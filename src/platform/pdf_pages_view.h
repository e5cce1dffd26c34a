#pragma once

#include <QAbstractScrollArea>
#include <QHash>
#include <QImage>
#include <QList>
#include <QRect>
#include <QSizeF>
#include <memory>
#include <utility>
#include <vector>

class QPdfDocument;

// Where each page of a document stands in a column of pages fitted to a view's width: the pages one under the
// other, `margin` pixels from the view's edges and `spacing` apart, every page scaled alike so that the widest one
// fills the width between the margins, and each centred. Worked out once from the pages' sizes in points (in the
// thread that read them), so that the view's own questions cost nothing per page: a page's place is a look-up and
// the pages in a band of the view are found by halving.
class PdfPageColumn
{
public:
    static constexpr int margin = 6;
    static constexpr int spacing = 6;
    static constexpr int narrowestPage = 40;  // pixels: a view narrower than this still shows its pages this wide

    PdfPageColumn() = default;
    explicit PdfPageColumn(const QList<QSizeF> &pointSizes);

    int pageCount() const { return int(m_widths.size()); }
    // Pixels per point at a view's width.
    double scale(int viewWidth) const;
    // A page's rectangle in the column's own pixels (the top of the first page's margin is 0).
    QRect pageRect(int page, int viewWidth) const;
    int height(int viewWidth) const;
    // The first and the last page that cross the band [top, bottom); {-1, -1} when none does.
    std::pair<int, int> pagesIn(int top, int bottom, int viewWidth) const;

private:
    int topOf(int page, double scale) const;

    std::vector<double> m_tops;    // the height of the pages above each page, in points; one more for the end
    std::vector<double> m_widths;  // points
    double m_widest = 0;
};

// Shows a document's pages in a column fitted to its width (PdfPageColumn), drawing only the pages on show. Each
// page is rendered off the window's thread, one at a time, the pages on show first and the next one beyond them on
// either side after them; until its picture comes the page is a white sheet. What a scroll leaves behind is
// forgotten: the view holds the pictures of the pages on show and their neighbours only.
//
// The view never asks the document anything on the window's thread (a page being rendered holds the PDF library's
// lock): the pages' sizes come with the document, read where it was read. It holds the document by the owner it is
// given, so a render of a page still running when the document is replaced or the view closes keeps what it reads
// alive; its last hold is given up on the window's thread.
class PdfPagesView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    explicit PdfPagesView(QWidget *parent = nullptr);
    ~PdfPagesView() override;

    // `document` is held until the next setDocument (nullptr shows nothing); `column` is its pages' layout.
    void setDocument(std::shared_ptr<QPdfDocument> document, PdfPageColumn column);
    QPdfDocument *document() const { return m_document.get(); }
    const PdfPageColumn &column() const { return m_column; }

    // The pages crossing the viewport now; {-1, -1} when none does.
    std::pair<int, int> pagesOnShow() const;
    // The pages whose pictures the view holds at its current width, in order.
    QList<int> pagesHeld() const;
    void scrollToPage(int page);

Q_SIGNALS:
    // A page's picture came and is drawn on the next paint.
    void pageDrawn(int page);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    friend class PdfPageRendering;
    QSize pixelSize(int page) const;
    void syncScrollBar();
    void askForPages();
    void takePicture(quint64 generation, int page, const QImage &image);

    std::shared_ptr<QPdfDocument> m_document;
    PdfPageColumn m_column;
    int m_laidOutWidth = 0;          // the viewport's width the scroll bar was set for
    quint64 m_generation = 0;        // a new document or a new width: pictures of an older one are not taken
    QHash<int, QImage> m_pictures;  // pages' pictures at the current width
};
