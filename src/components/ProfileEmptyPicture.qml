import QtQuick
import Vantorel.Components

// The empty-state picture of the profile lists.
EmptyPicture {
    kind: EmptyPicture.Kind.Profile
}
