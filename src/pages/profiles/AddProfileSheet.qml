pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Dialogs
import Vantorel.Components
import Vantorel.Pages.Profiles

// The three roads to a new profile: a QR code in an image, a file, a URL.
SheetScaffold {
    id: root
    objectName: "addProfileSheet"

    title: adding.title

    AddProfileModel {
        id: adding
    }

    FileDialog {
        id: imagePicker
        objectName: "imagePicker"
        fileMode: FileDialog.OpenFile
        currentFolder: adding.downloadsFolder
        nameFilters: adding.imageFilters
        onAccepted: adding.addQrImage(imagePicker.selectedFile)
    }

    FileDialog {
        id: filePicker
        objectName: "filePicker"
        fileMode: FileDialog.OpenFile
        currentFolder: adding.downloadsFolder
        onAccepted: adding.addFile(filePicker.selectedFile)
    }

    Column {
        width: root.width

        ListItem {
            objectName: "qrcodeRow"
            width: parent.width
            title: L10n.text("qrcode", L10n.revision)
            subtitle: L10n.text("qrcodeDesc", L10n.revision)
            leadingGlyph: "qr_code"
            onTapped: imagePicker.open()
        }
        ListItem {
            objectName: "fileRow"
            width: parent.width
            title: L10n.text("file", L10n.revision)
            subtitle: L10n.text("fileDesc", L10n.revision)
            leadingGlyph: "upload_file"
            onTapped: filePicker.open()
        }
        ListItem {
            objectName: "urlRow"
            width: parent.width
            title: L10n.text("url", L10n.revision)
            subtitle: L10n.text("urlDesc", L10n.revision)
            leadingGlyph: "cloud_download"
            onTapped: adding.promptUrl()
        }
    }
}
