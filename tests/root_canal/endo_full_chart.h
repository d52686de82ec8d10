#pragma once

#include <QString>
#include <QStringList>

// A tooth record of that many canals: lengths from 21 down, colours taken in turn from a
// set of light and dark ones (starting at first_colour), every other canal with a taper,
// and the note when one is given.
QString Endo_Record(int canals, int first_colour, const QString& note);

// The 32 slot records of a full chart: every tooth at its highest count, with tapers, a
// note and light and dark colours.
QStringList Full_Chart_Records();
