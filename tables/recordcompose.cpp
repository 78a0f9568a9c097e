/*
 * Builds one table row from the texts and values handed in, with the cells in column order. Only
 * the number texts and the verdict's suffix are worked out here, and the row goes back by value.
 */
#include "recordcompose.h"

namespace mirelo
{

TTabRecord MakeInvarianceRecord(int number, const QString& name, int reliabilityHundredths,
                                int sampleSize, const QString& left, const QString& right,
                                const QString& width, const QString& verdict, const QString& suffix)
{
    // QString::number never uses a locale: plain digits and "-".
    const QString judgement = sampleSize < kSignificanceSuffixBelow ? verdict + suffix : verdict;
    // The cells are positional: swapping two of them still compiles but puts values under the
    // wrong headers.
    return {QString::number(number),
            name,
            QStringLiteral("0.") + QString::number(reliabilityHundredths),
            QString::number(sampleSize),
            left,
            right,
            width,
            judgement};
}

TTabRecord MakeClassificationRecord(const QString& name, const QString& score, const QString& mean,
                                    const QString& sd, const QString& left, const QString& right,
                                    const QString& verdict)
{
    // The method cell is the same constant in every row.
    return {name,   score, mean, sd, left, right, QString::fromLatin1(kClassificationMethod),
            verdict};
}

} // namespace mirelo
