import QtQuick
import Vantorel.Components

// The empty-state picture of the connection lists.
EmptyPicture {
    kind: EmptyPicture.Kind.Connection
}
