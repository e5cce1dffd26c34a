#pragma once

#include <QWidget>

// A place for item colours: one field and three buttons that do nothing yet.
class ColoursEntry : public QWidget
{
    Q_OBJECT
public:
    static constexpr auto route = "color_entry";
    explicit ColoursEntry(QWidget *parent = nullptr);
};
