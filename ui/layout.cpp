#include "ui/layout.h"

#include <algorithm>

int ToPixels(int twips)
{
    return twips / kTwipsPerPixel;
}

QRect ToPixels(const TwipRect &rect)
{
    return QRect(ToPixels(rect.left), ToPixels(rect.top), ToPixels(rect.width),
                 ToPixels(rect.height));
}

FittedSizes FitToWindow(int outerWidth, int outerHeight)
{
    // A window narrower or lower than the view's corner (or a minimised one) would give
    // negative sizes.
    return FittedSizes{
        std::max(0, outerWidth - design::kWebBrowser1.left - 200),
        std::max(0, outerHeight - design::kWebBrowser1.top - 800),
        std::max(0, outerHeight - design::kList1.top - 800),
    };
}
