#pragma once
// What the reports and money placement pages are made of, in the look of the window's other
// pages: a title over a card that holds captioned fields.

#include <QString>

#include "ui/tr_text.h"

class QFrame;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class QWidget;

namespace tellary {

// The page's outer layout with its title; the card goes under it.
QVBoxLayout* MakePageFrame(QWidget* page, const TText& title, const QString& titleName);
QFrame* MakeCard(QWidget* page, const QString& name);

}  // namespace tellary
