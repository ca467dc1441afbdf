#pragma once

class QImage;

// Turns a picture by a quarter or half turn in place, keeping its format,
// colour table and resolution (exchanged with the sides on a quarter turn).
// A quarter turn counter-clockwise takes source pixel (x, y) to (y, W - 1 - x)
// of a picture H wide and W high.
void RotateBitmap90DegreesCounterClockwise(QImage& bitmap);
// Counter-clockwise, then a half turn.
void RotateBitmap90DegreesClockwise(QImage& bitmap);
// Mirrored in both directions.
void RotateBitmap180Degrees(QImage& bitmap);
