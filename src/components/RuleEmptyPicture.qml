import QtQuick
import Vantorel.Components

// The empty-state picture of the rule lists.
EmptyPicture {
    kind: EmptyPicture.Kind.Rule
}
