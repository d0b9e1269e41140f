/*
 * Paints a symbol on a transparent pixmap, first the cylinder and then the pencil, which covers
 * part of it. The pencil is drawn after the painter has been moved and turned, so pixmap
 * coordinates no longer hold there.
 */
#include "plgObrazky32.h"

#include <QPainter>
#include <QPainterPath>

QPixmap SymbolZmenyDatabaze32() {
  QPixmap obr(32, 32);
  obr.fill(Qt::transparent);
  QPainter p(&obr);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor plast(0x3A, 0x6E, 0xA5), svetla(0x9C, 0xC3, 0xE6);
  // The database: a cylinder of three discs.
  p.setPen(QPen(plast, 1.2));
  p.setBrush(svetla);
  QPainterPath valec;
  valec.moveTo(3, 7);
  valec.lineTo(3, 25);
  // From the left end (3, 25) through the bottom to (23, 25).
  valec.arcTo(3, 21, 20, 8, 180, 180);
  valec.lineTo(23, 7);
  valec.closeSubpath();
  p.drawPath(valec);
  p.drawEllipse(QRectF(3, 3, 20, 8));
  p.setBrush(Qt::NoBrush);
  // drawArc counts in sixteenths of a degree, while arcTo above takes whole degrees.
  p.drawArc(QRectF(3, 10, 20, 8), 180 * 16, 180 * 16);
  p.drawArc(QRectF(3, 16, 20, 8), 180 * 16, 180 * 16);
  // The change: a pencil across the lower right corner.
  p.translate(22, 21);
  p.rotate(45);
  p.setPen(QPen(QColor(0x5A, 0x3A, 0x10), 1));
  p.setBrush(QColor(0xF2, 0xB1, 0x34));
  p.drawRect(QRectF(-3, -11, 6, 15));
  p.setBrush(QColor(0xF4, 0xDC, 0xB0));
  QPolygonF hrot;
  hrot << QPointF(-3, 4) << QPointF(3, 4) << QPointF(0, 9);
  p.drawPolygon(hrot);
  p.setBrush(QColor(0xE0, 0x6C, 0x75));
  p.drawRect(QRectF(-3, -13, 6, 2));
  return obr;
}
