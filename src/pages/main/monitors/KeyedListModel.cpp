/*
 * Gives the list model's virtual destructor its one out-of-line definition.
 */
#include "pages/main/monitors/KeyedListModel.h"

namespace vantorel {

KeyedListModel::~KeyedListModel() = default;

} // namespace vantorel
