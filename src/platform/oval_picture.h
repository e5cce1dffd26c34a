#pragma once

#include <QImage>
#include <QSize>

// A picture clipped to the oval that fills `size`, its edge smoothed, the rest transparent. A picture of another
// size is scaled to cover the oval, its middle kept. The pixels are worked out here, not by a QPainter with an
// antialiased clip: that fills its many edge spans on a pool of threads it starts, which a window's first frame
// should not wait for.
QImage clippedToOval(const QImage &picture, QSize size);
