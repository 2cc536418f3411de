pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Dialogs
import Vantorel.Components
import Vantorel.Pages.Profiles

// The three roads to a new profile: a QR code in an image, a file, a URL.
SheetScaffold {
    id: root
    objectName: "addProfileSheet"

    title: adding.text("title", adding.revision)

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
            title: adding.text("qrcode", adding.revision)
            subtitle: adding.text("qrcodeDesc", adding.revision)
            leadingGlyph: "qr_code"
            onTapped: imagePicker.open()
        }
        ListItem {
            objectName: "fileRow"
            width: parent.width
            title: adding.text("file", adding.revision)
            subtitle: adding.text("fileDesc", adding.revision)
            leadingGlyph: "upload_file"
            onTapped: filePicker.open()
        }
        ListItem {
            objectName: "urlRow"
            width: parent.width
            title: adding.text("url", adding.revision)
            subtitle: adding.text("urlDesc", adding.revision)
            leadingGlyph: "cloud_download"
            onTapped: adding.promptUrl()
        }
    }
}
