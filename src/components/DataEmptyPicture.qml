import QtQuick
import Vantorel.Components

// The empty-state picture of the data lists.
EmptyPicture {
    kind: EmptyPicture.Kind.Data
}
