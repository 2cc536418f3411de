import QtQuick
import Vantorel.Components

// The empty-state picture of the log lists.
EmptyPicture {
    kind: EmptyPicture.Kind.Log
}
