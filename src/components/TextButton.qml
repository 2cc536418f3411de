import QtQuick
import QtQuick.Controls
import Vantorel.Components

// The action of a dialog or a snack bar: a flat button whose label follows
// the theme's type scale.
Button {
    flat: true
    font: Theme.labelLarge
}
