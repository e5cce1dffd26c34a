#pragma once

#include <QTableView>

// A table view whose grid is filled, a rectangle a line, where QTableView strokes each line with its pen: the raster
// engine strokes a one-pixel line a pixel at a time (some 80,000 instructions for a line across a report's page),
// and fills the same pixels a row at a time. The very pixels QTableView draws for a solid grid: the same lines over
// the same rows and columns of what is drawn, in the style's grid colour. A grid given another style
// (`setGridStyle`) is QTableView's own again; `Qt::NoPen` is the filled grid's own style, and `setShowGrid(false)`
// hides the grid. Cells spanning others (`setSpan`) are not for it: its lines would cross them.
class FilledGridView : public QTableView
{
    Q_OBJECT
public:
    explicit FilledGridView(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void fillGrid(const QRegion &region);
};
