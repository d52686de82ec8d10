#pragma once

#include <QString>
#include <QStringList>

// "" when the patient table's lookup by PIN answers, for the PIN of every record it holds
// (as it is and padded with spaces) and for each of the given PINs, what a scan of every
// slot answers (the first slot whose PIN, trimmed, is the PIN trimmed); else the first
// disagreement.
QString Pin_Index_Disagreement(const QStringList& also = {});
