import QtQuick
import Vantorel.Components

// The empty-state picture of the script lists.
EmptyPicture {
    kind: EmptyPicture.Kind.Script
}
