/*
 * Records each opening's mode and runs the stored opening, giving no keys when none is set.
 */
#include "screens/ScreenOpener.h"

namespace screens {

ScreenOpener::ScreenOpener(data::AppContext& ctx, Open open) : m_ctx(ctx), m_open(std::move(open))
{
}

QVector<QVariant> ScreenOpener::open(QWidget* parent, OpenMode mode)
{
    m_mode = mode;
    return m_open ? m_open(m_ctx, parent) : QVector<QVariant>();
}

} // namespace screens
