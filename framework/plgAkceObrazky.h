// The pictures of the progress window and of the result list, drawn by the plug-in itself.
#pragma once
#include <QPixmap>

//! The result list's 16 x 16 images by index: 0 OK, 1 warning, 2 error, 3 running, 4 save, 5 listing on,
//! 6 listing off. Any other index gives an empty picture.
QPixmap ObrazekAkce(int index);
//! The progress window's picture, 101 x 108.
QPixmap ObrazekPrubehu();
