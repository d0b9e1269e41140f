/*
 * Draws small pictures in code with QPainter, so no image files are loaded. Both public functions
 * start from a fully transparent pixmap, paint antialiased shapes over it in back-to-front order
 * and return it by value. One gives a 16 by 16 icon chosen by index, the other a single larger
 * hourglass. Nothing is cached: each call paints anew.
 */
#include "plgAkceObrazky.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace {

// The fill is needed because a new QPixmap has undefined content; it also leaves the area around
// the shapes see-through.
QPixmap Prazdny(int w, int h) {
  QPixmap p(w, h);
  p.fill(Qt::transparent);
  return p;
}

}  // namespace

QPixmap ObrazekAkce(int index) {
  QPixmap p = Prazdny(16, 16);
  // An index outside 0 to 6 yields a blank icon of the normal size, not a null pixmap. A new case
  // needs this bound raised too.
  if (index < 0 || index > 6) return p;
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  switch (index) {
    case 0:  // OK: a green disc with a tick
      g.setBrush(QColor(40, 160, 60));
      g.setPen(Qt::NoPen);
      g.drawEllipse(QRectF(1, 1, 14, 14));
      g.setPen(QPen(Qt::white, 2));
      g.drawPolyline(QPolygonF({QPointF(4.5, 8), QPointF(7, 10.5), QPointF(11.5, 5)}));
      break;
    case 1:  // warning: a yellow triangle with an exclamation mark
      g.setBrush(QColor(240, 190, 20));
      g.setPen(QPen(QColor(150, 110, 0), 1));
      g.drawPolygon(QPolygonF({QPointF(8, 1.5), QPointF(15, 14.5), QPointF(1, 14.5)}));
      g.setPen(QPen(Qt::black, 2));
      g.drawLine(QPointF(8, 5.5), QPointF(8, 10));
      g.drawPoint(QPointF(8, 12.5));
      break;
    case 2:  // error: a red disc with a cross
      g.setBrush(QColor(200, 30, 30));
      g.setPen(Qt::NoPen);
      g.drawEllipse(QRectF(1, 1, 14, 14));
      g.setPen(QPen(Qt::white, 2));
      g.drawLine(QPointF(5, 5), QPointF(11, 11));
      g.drawLine(QPointF(11, 5), QPointF(5, 11));
      break;
    case 3:  // running: a blue disc with a play arrow
      g.setBrush(QColor(40, 100, 200));
      g.setPen(Qt::NoPen);
      g.drawEllipse(QRectF(1, 1, 14, 14));
      // The pen is still off from the disc, so the arrow is filled without an outline.
      g.setBrush(Qt::white);
      g.drawPolygon(QPolygonF({QPointF(6, 4.5), QPointF(12, 8), QPointF(6, 11.5)}));
      break;
    case 4:  // save: a floppy disk
      g.setBrush(QColor(50, 80, 150));
      g.setPen(Qt::NoPen);
      g.drawRect(QRectF(1.5, 1.5, 13, 13));
      g.setBrush(Qt::white);
      g.drawRect(QRectF(4, 2, 8, 5));
      g.setBrush(QColor(200, 200, 200));
      g.drawRect(QRectF(4, 9.5, 8, 5));
      break;
    case 5:  // listing on: lines of text
    case 6:  // listing off: the same, struck through
      g.setPen(QPen(QColor(60, 60, 60), 1.5));
      // Gives four lines, at y = 3, 6, 9 and 12; the next, 15, is past the limit.
      for (int y = 3; y <= 13; y += 3) g.drawLine(QPointF(2, y), QPointF(14, y));
      if (index == 6) {
        g.setPen(QPen(QColor(200, 30, 30), 2));
        g.drawLine(QPointF(2, 14), QPointF(14, 2));
      }
      break;
  }
  return p;
}

QPixmap ObrazekPrubehu() {
  QPixmap p = Prazdny(101, 108);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  // An hourglass in the host's blue.
  g.setPen(QPen(QColor(30, 60, 120), 3));
  g.drawLine(QPointF(25, 14), QPointF(76, 14));
  g.drawLine(QPointF(25, 94), QPointF(76, 94));
  // The outline is symmetric about (50.5, 54), the middle of the pixmap, and narrows to x 47 to 54
  // at the neck. The last curve ends at the starting point, which closes it.
  QPainterPath sklo;
  sklo.moveTo(30, 16);
  sklo.lineTo(71, 16);
  sklo.cubicTo(71, 40, 54, 48, 54, 54);
  sklo.cubicTo(54, 60, 71, 68, 71, 92);
  sklo.lineTo(30, 92);
  sklo.cubicTo(30, 68, 47, 60, 47, 54);
  sklo.cubicTo(47, 48, 30, 40, 30, 16);
  g.setBrush(QColor(220, 232, 248));
  g.setPen(QPen(QColor(30, 60, 120), 2));
  g.drawPath(sklo);
  // The sand comes after the glass, whose fill would otherwise cover it.
  g.setPen(Qt::NoPen);
  g.setBrush(QColor(230, 180, 60));
  g.drawPolygon(QPolygonF({QPointF(37, 30), QPointF(64, 30), QPointF(50.5, 50)}));
  g.drawPolygon(QPolygonF({QPointF(50.5, 70), QPointF(66, 90), QPointF(35, 90)}));
  return p;
}
