#include "platform/pdf_pages_view.h"

#include <QCoreApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPdfDocument>
#include <QScrollBar>
#include <QThread>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>

PdfPageColumn::PdfPageColumn(const QList<QSizeF> &pointSizes)
{
    m_tops.reserve(size_t(pointSizes.size()) + 1);
    m_widths.reserve(size_t(pointSizes.size()));
    m_tops.push_back(0);
    for (const QSizeF &size : pointSizes) {
        const double width = std::max(0.0, size.width());
        m_widths.push_back(width);
        m_tops.push_back(m_tops.back() + std::max(0.0, size.height()));
        m_widest = std::max(m_widest, width);
    }
}

double PdfPageColumn::scale(int viewWidth) const
{
    if (m_widest <= 0)
        return 0;
    return double(std::max(viewWidth - 2 * margin, narrowestPage)) / m_widest;
}

int PdfPageColumn::topOf(int page, double scale) const
{
    return margin + qRound(m_tops[size_t(page)] * scale) + page * spacing;
}

QRect PdfPageColumn::pageRect(int page, int viewWidth) const
{
    if (page < 0 || page >= pageCount())
        return {};
    const double s = scale(viewWidth);
    const int top = topOf(page, s);
    const int bottom = topOf(page + 1, s) - spacing;
    const int width = qRound(m_widths[size_t(page)] * s);
    return QRect(std::max(0, (viewWidth - width) / 2), top, width, bottom - top);
}

int PdfPageColumn::height(int viewWidth) const
{
    if (pageCount() == 0)
        return 0;
    return topOf(pageCount(), scale(viewWidth)) - spacing + margin;
}

std::pair<int, int> PdfPageColumn::pagesIn(int top, int bottom, int viewWidth) const
{
    const int count = pageCount();
    if (count == 0 || bottom <= top)
        return {-1, -1};
    const double s = scale(viewWidth);
    // The first page whose bottom lies below the band's top, and the first page that starts at or below its
    // bottom: both only move down the column as the band does.
    int low = 0;
    int high = count;
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (topOf(middle + 1, s) - spacing > top)
            high = middle;
        else
            low = middle + 1;
    }
    const int first = low;
    high = count;
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (topOf(middle, s) >= bottom)
            high = middle;
        else
            low = middle + 1;
    }
    const int last = low - 1;
    if (first >= count || last < first)
        return {-1, -1};
    return {first, last};
}

// One thread for the whole process renders the pages the views ask for, one page at a time, in the order asked.
// A view's newer wishes replace its older ones; a render already running is finished, and its picture is given to
// the view only if the view is still there (it is posted while the lock is held, and a view that goes first takes
// its name off under the same lock; Qt drops a deleted object's posted calls). The thread lets go of a document on
// the window's thread, where the document lives.
class PdfPageRendering
{
public:
    struct Wish
    {
        int page = 0;
        QSize pixels;
    };

    // The view's wishes, in place of those it had; none to take its older ones back.
    static void want(PdfPagesView *view, const std::shared_ptr<QPdfDocument> &document, quint64 generation,
                     const QList<Wish> &wishes, qreal pixelRatio)
    {
        if (!s_shared && (wishes.isEmpty() || s_stopped || !QCoreApplication::instance()))
            return;
        if (!s_shared) {
            s_shared = new PdfPageRendering;
            qAddPostRoutine(&PdfPageRendering::stop);
        }
        s_shared->replaceWishes(view, document, generation, wishes, pixelRatio);
    }

    // The view is going: nothing more is rendered or delivered for it.
    static void forget(PdfPagesView *view)
    {
        if (s_shared)
            s_shared->forgetView(view);
    }

private:
    struct Request
    {
        PdfPagesView *view = nullptr;
        std::shared_ptr<QPdfDocument> document;
        quint64 generation = 0;
        int page = 0;
        QSize pixels;
        qreal pixelRatio = 1;
    };

    // At the application's end, on the window's thread: the page being rendered is finished, and the thread ends.
    static void stop()
    {
        delete s_shared;
        s_shared = nullptr;
        s_stopped = true;
    }

    void replaceWishes(PdfPagesView *view, const std::shared_ptr<QPdfDocument> &document, quint64 generation,
                       const QList<Wish> &wishes, qreal pixelRatio)
    {
        std::deque<Request> dropped;
        {
            const std::lock_guard lock(m_mutex);
            dropped = takeWishesOf(view);
            for (const Wish &wish : wishes)
                m_waiting.push_back(Request{view, document, generation, wish.page, wish.pixels, pixelRatio});
            if (!m_thread && !m_waiting.empty()) {
                m_thread.reset(QThread::create([this] { run(); }));
                m_thread->setObjectName(QStringLiteral("PDF pages"));
                m_thread->start(QThread::LowPriority);
            }
        }
        m_wake.notify_one();
    }

    void forgetView(PdfPagesView *view)
    {
        std::deque<Request> dropped;
        const std::lock_guard lock(m_mutex);
        dropped = takeWishesOf(view);
        if (m_rendering == view)
            m_rendering = nullptr;
    }

    ~PdfPageRendering()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_one();
        if (m_thread)
            m_thread->wait();
    }

    // Called with the lock held; what is taken is let go of by the caller, on its own thread, after the lock.
    std::deque<Request> takeWishesOf(PdfPagesView *view)
    {
        std::deque<Request> taken;
        const auto mine = [view](const Request &request) { return request.view == view; };
        for (Request &request : m_waiting)
            if (mine(request))
                taken.push_back(std::move(request));
        m_waiting.erase(std::remove_if(m_waiting.begin(), m_waiting.end(), mine), m_waiting.end());
        return taken;
    }

    void run()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_stop || !m_waiting.empty(); });
            if (m_stop)
                return;
            Request request = std::move(m_waiting.front());
            m_waiting.pop_front();
            m_rendering = request.view;
            lock.unlock();
            QImage picture = request.document->render(request.page, request.pixels);
            picture.setDevicePixelRatio(request.pixelRatio);
            lock.lock();
            if (m_rendering == request.view) {
                QMetaObject::invokeMethod(
                    request.view,
                    [view = request.view, generation = request.generation, page = request.page,
                     picture = std::move(picture)] { view->takePicture(generation, page, picture); },
                    Qt::QueuedConnection);
            }
            m_rendering = nullptr;
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [document = std::move(request.document)] {}, Qt::QueuedConnection);
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Request> m_waiting;
    PdfPagesView *m_rendering = nullptr;  // the view of the page being rendered, until it goes
    bool m_stop = false;
    std::unique_ptr<QThread> m_thread;

    static inline PdfPageRendering *s_shared = nullptr;  // made with the first wish, on the window's thread
    static inline bool s_stopped = false;
};

PdfPagesView::PdfPagesView(QWidget *parent)
    : QAbstractScrollArea(parent)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Always there: a bar that came and went would change the width the pages are fitted to.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(20);
}

PdfPagesView::~PdfPagesView()
{
    PdfPageRendering::forget(this);
}

void PdfPagesView::setDocument(std::shared_ptr<QPdfDocument> document, PdfPageColumn column)
{
    ++m_generation;
    m_pictures.clear();
    m_document = std::move(document);
    m_column = m_document ? std::move(column) : PdfPageColumn();
    m_laidOutWidth = viewport()->width();
    PdfPageRendering::want(this, nullptr, m_generation, {}, 1);
    syncScrollBar();
    verticalScrollBar()->setValue(0);
    viewport()->update();
}

std::pair<int, int> PdfPagesView::pagesOnShow() const
{
    const int top = verticalScrollBar()->value();
    return m_column.pagesIn(top, top + viewport()->height(), viewport()->width());
}

QList<int> PdfPagesView::pagesHeld() const
{
    QList<int> pages = m_pictures.keys();
    std::sort(pages.begin(), pages.end());
    return pages;
}

void PdfPagesView::scrollToPage(int page)
{
    verticalScrollBar()->setValue(m_column.pageRect(page, viewport()->width()).top() - PdfPageColumn::margin);
}

QSize PdfPagesView::pixelSize(int page) const
{
    const QSize size = m_column.pageRect(page, viewport()->width()).size();
    const qreal ratio = devicePixelRatioF();
    return QSize(qRound(size.width() * ratio), qRound(size.height() * ratio));
}

void PdfPagesView::syncScrollBar()
{
    QScrollBar *bar = verticalScrollBar();
    const int page = viewport()->height();
    bar->setPageStep(page);
    bar->setRange(0, std::max(0, m_column.height(viewport()->width()) - page));
}

// The viewport's new size (QAbstractScrollArea gives its subclass the viewport's resizes).
void PdfPagesView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    const int oldWidth = m_laidOutWidth;
    const int oldHeight = m_column.height(oldWidth);
    const int oldValue = verticalScrollBar()->value();
    m_laidOutWidth = viewport()->width();
    syncScrollBar();
    if (m_laidOutWidth == oldWidth)
        return;
    // The pages are fitted again: the pictures drawn for the old width go, and the part of the column on show stays
    // where it was.
    ++m_generation;
    m_pictures.clear();
    if (oldHeight > 0)
        verticalScrollBar()->setValue(qRound(double(oldValue) / oldHeight * m_column.height(m_laidOutWidth)));
}

void PdfPagesView::scrollContentsBy(int, int)
{
    viewport()->update();
}

void PdfPagesView::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    painter.fillRect(event->rect(), palette().brush(QPalette::Dark));
    if (!m_document)
        return;
    const int width = viewport()->width();
    const int top = verticalScrollBar()->value();
    const QRect band = event->rect().translated(0, top);
    const auto [first, last] = m_column.pagesIn(band.top(), band.bottom() + 1, width);
    for (int page = first; page >= 0 && page <= last; ++page) {
        const QRect place = m_column.pageRect(page, width).translated(0, -top);
        // The sheet is white under its picture: pdfium leaves what a page does not paint transparent, which over
        // the surround would show the page in the surround's grey.
        painter.fillRect(place, Qt::white);
        const auto picture = m_pictures.constFind(page);
        if (picture != m_pictures.cend())
            painter.drawImage(place.topLeft(), *picture);
    }
    askForPages();
}

// The pages on show that have no picture yet, top down, then the page beyond each end; pictures of pages further
// off are let go.
void PdfPagesView::askForPages()
{
    const auto [first, last] = pagesOnShow();
    if (first < 0) {
        m_pictures.clear();
        return;
    }
    const int from = std::max(0, first - 1);
    const int to = std::min(m_column.pageCount() - 1, last + 1);
    for (auto it = m_pictures.begin(); it != m_pictures.end();) {
        if (it.key() < from || it.key() > to)
            it = m_pictures.erase(it);
        else
            ++it;
    }
    QList<PdfPageRendering::Wish> wishes;
    const auto wish = [&](int page) {
        if (!m_pictures.contains(page))
            wishes.append({page, pixelSize(page)});
    };
    for (int page = first; page <= last; ++page)
        wish(page);
    if (last + 1 <= to)
        wish(last + 1);
    if (from < first)
        wish(from);
    PdfPageRendering::want(this, m_document, m_generation, wishes, devicePixelRatioF());
}

void PdfPagesView::takePicture(quint64 generation, int page, const QImage &image)
{
    if (generation != m_generation || image.isNull())
        return;
    const auto [first, last] = pagesOnShow();
    if (first < 0 || page < first - 1 || page > last + 1)
        return;
    m_pictures.insert(page, image);
    const QRect place = m_column.pageRect(page, viewport()->width()).translated(0, -verticalScrollBar()->value());
    viewport()->update(place.intersected(viewport()->rect()));
    Q_EMIT pageDrawn(page);
}
