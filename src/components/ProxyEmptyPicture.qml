import QtQuick
import Vantorel.Components

// The empty-state picture of the proxy lists.
EmptyPicture {
    kind: EmptyPicture.Kind.Proxy
}
