#pragma once

#include <QWidget>

// A place for the transport number list: one empty row whose buttons do nothing yet.
class TransportReport : public QWidget
{
    Q_OBJECT
public:
    explicit TransportReport(QWidget *parent = nullptr);
};
